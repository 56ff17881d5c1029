/*
 * Parses a drawing's bytes into a tree of `ArtRecord`, turns such a tree back into bytes, and
 * enters copied drawings into the tables their book shares. `ParseArt` descends through `TakeArt`;
 * `AppendTree` and `OwnBytes` go the other way and work out the sizes afresh. `DrawingGroup` keeps
 * the shared tree. Its constructor checks the id table, `Adopt` relies on that check, and `Write`
 * has to follow the last `Adopt` to contain what it changed.
 */
#include "platform/spreadsheet/xls/art.h"

#include <algorithm>

namespace ledgerbridge::spreadsheet::xls {
namespace {

constexpr std::size_t kArtHeaderSize = 8;
constexpr int kDeepestArt = 64;
constexpr int kMostArtRecords = 1 << 20;
constexpr u32 kHighestDrawingId = 0xFFE;

// The id table: four counts, then for each cluster of shape ids its drawing and how many are taken.
constexpr std::size_t kNextShapeIdAt = 0;
constexpr std::size_t kClusterCountAt = 4;
constexpr std::size_t kShapeCountAt = 8;
constexpr std::size_t kDrawingCountAt = 12;
constexpr std::size_t kClustersAt = 16;
constexpr std::size_t kClusterSize = 8;
constexpr u32 kIdsPerCluster = 1024;

constexpr std::size_t kPropertySize = 6;
constexpr u16 kPictureProperty = 0x4000;
constexpr u16 kComplexProperty = 0x8000;
constexpr std::size_t kPictureUsesAt = 24;

// Cuts one record off the front of `bytes`, so the caller goes on with whatever follows it.
// `count` is shared by the whole tree, while `depth` grows only on the way down; together they
// bound the memory and the recursion that damaged bytes can cause.
ArtRecord TakeArt(std::string_view& bytes, int depth, int& count) {
    Require(depth < kDeepestArt && ++count <= kMostArtRecords, "a drawing is of a reasonable size");
    const u16 head = Load<u16>(bytes);
    ArtRecord record{u16(head & 0x0F), u16(head >> 4), Load<ArtType>(bytes, 2)};
    // Some writers do not mark their containers.
    if (record.type >= ArtType::AllDrawings && record.type <= ArtType::Connections)
        record.version = ArtRecord::kContainer;
    const std::size_t size = Load<u32>(bytes, 4);
    bytes.remove_prefix(kArtHeaderSize);
    // Some writers overstate the size of a container.
    Require(size <= bytes.size() || record.version == ArtRecord::kContainer,
            "a record lies within its drawing");
    // `substr` stops at the end: a container that claims 500 bytes where 300 are left gets those
    // 300. For other records the check above has ruled this out.
    std::string_view content = bytes.substr(0, size);
    bytes.remove_prefix(content.size());
    if (record.version != ArtRecord::kContainer) record.data = content;
    // Each child uses up at least its eight header bytes, so the loop ends. A remainder shorter
    // than a header makes `Load` throw.
    while (record.version == ArtRecord::kContainer && !content.empty()) {
        record.children.push_back(TakeArt(content, depth + 1, count));
    }
    return record;
}

void AppendTree(std::string& out, const ArtRecord& record) {
    out += record.OwnBytes();
    for (const ArtRecord& child : record.children) AppendTree(out, child);
}

void Increase(std::string& bytes, std::size_t at, u32 amount) {
    Store(bytes, at, Load<u32>(bytes, at) + amount);
}

}  // namespace

ArtRecord* ArtRecord::Child(ArtType wanted) {
    const auto found = std::ranges::find(children, wanted, &ArtRecord::type);
    return found != children.end() ? &*found : nullptr;
}

std::size_t ArtRecord::Size() const {
    std::size_t size = kArtHeaderSize + data.size();
    for (const ArtRecord& child : children) size += child.Size();
    return size;
}

std::string ArtRecord::OwnBytes() const {
    // The size is taken from the tree as it stands, so an overstated one from the file is not
    // repeated. Version fills the low four bits: a container with instance 3 starts with 0x003F.
    return Bytes(u16(instance << 4 | version), type, u32(Size() - kArtHeaderSize), data);
}

ArtRecord ParseArt(std::string_view bytes) {
    int count = 0;
    return TakeArt(bytes, 0, count);
}

DrawingGroup::DrawingGroup(std::string_view bytes) : root_(ParseArt(bytes)) {
    const ArtRecord* table = root_.Child(ArtType::IdTable);
    Require(root_.type == ArtType::AllDrawings && table && table->data.size() >= kClustersAt &&
                table->data.size() % kClusterSize == 0,
            "drawings have a table of ids");
}

// New shape ids come from clusters appended to the table, so ids already handed out stay as they
// are. With two clusters present the next is 3, and the first shape gets 3 * 1024 = 3072. A
// drawing of 1500 shapes then appends clusters of 1024 and 476, and the next free id is 4572.
void DrawingGroup::Adopt(ArtRecord& drawing) {
    std::string& table = root_.Child(ArtType::IdTable)->data;
    u32 drawingId = Load<u32>(table, kDrawingCountAt);
    for (std::size_t at = kClustersAt; at < table.size(); at += kClusterSize) {
        drawingId = std::max(drawingId, Load<u32>(table, at));
    }
    // The id ends up in `instance`, for which the record header has twelve bits.
    Require(drawingId++ < kHighestDrawingId, "there is an id for another drawing");

    // Cluster 0 does not exist.
    const auto nextCluster = [&] { return u32((table.size() - kClustersAt) / kClusterSize + 1); };
    const u32 firstId = nextCluster() * kIdsPerCluster;
    u32 shapes = 0;
    drawing.ForEach([&](ArtRecord& record) {
        if (record.type == ArtType::ShapeHeader) Store(record.data, 0, firstId + shapes++);
        if (record.type == ArtType::Properties) CountPictureUses(record);
    });
    for (u32 done = 0; done < shapes; done += kIdsPerCluster) {
        Append(table, drawingId, std::min(shapes - done, kIdsPerCluster));
    }
    Store(table, kNextShapeIdAt, firstId + shapes);
    // Computed after the appending, and so one more than the number of clusters in the table.
    Store(table, kClusterCountAt, nextCluster());
    Increase(table, kShapeCountAt, shapes);
    Increase(table, kDrawingCountAt, 1);

    ArtRecord& header = *drawing.Child(ArtType::DrawingHeader);
    header.instance = u16(drawingId);
    header.data = Bytes(shapes, firstId + shapes - 1);
}

void DrawingGroup::CountPictureUses(const ArtRecord& properties) {
    ArtRecord* store = root_.Child(ArtType::PictureStore);
    // For this record `instance` is the number of properties. Bytes behind that many entries are
    // not entries themselves.
    const std::size_t end = std::min(properties.instance * kPropertySize, properties.data.size());
    for (std::size_t at = 0; store && at + kPropertySize <= end; at += kPropertySize) {
        const bool isPicture =
            (Load<u16>(properties.data, at) & (kPictureProperty | kComplexProperty)) == kPictureProperty;
        const u32 number = Load<u32>(properties.data, at + sizeof(u16));
        // Pictures are numbered from 1, so property 0x4104 with value 3 means `children[2]`. With
        // the complex bit set, as in 0xC104, the value is no picture number.
        if (!isPicture || number < 1 || number > store->children.size()) continue;
        std::string& picture = store->children[number - 1].data;
        if (picture.size() >= kPictureUsesAt + sizeof(u32)) Increase(picture, kPictureUsesAt, 1);
    }
}

void DrawingGroup::Write(RecordWriter& out) const {
    std::string bytes;
    AppendTree(bytes, root_);
    out.Put(RecordId::DrawingGroup, bytes);
}

}  // namespace ledgerbridge::spreadsheet::xls
