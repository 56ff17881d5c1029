#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet/xls/carried.h"

// Drawings are trees in a record format of their own, cut into pieces and stored in the workbook's records.

namespace ledgerbridge::spreadsheet::xls {

enum class ArtType : u16 {
    AllDrawings = 0xF000,
    PictureStore = 0xF001,
    Drawing = 0xF002,
    Group = 0xF003,
    Connections = 0xF005,
    IdTable = 0xF006,
    DrawingHeader = 0xF008,
    ShapeHeader = 0xF00A,
    Properties = 0xF00B,
    ClientText = 0xF00D,
    Anchor = 0xF010,
    ClientData = 0xF011,
};

struct ArtRecord {
    /// A container has `children`, any other record `data`.
    static constexpr u16 kContainer = 0x0F;

    u16 version = 0;
    u16 instance = 0;
    ArtType type{};
    std::string data;
    std::vector<ArtRecord> children;
    /// The workbook's records that stand right after this one: an object, its chart, its text.
    std::vector<CarriedRecord> attached;

    /// The first child of that type, or null.
    ArtRecord* Child(ArtType wanted);
    /// With the header.
    std::size_t Size() const;

    /// Calls `visit` for this record and all below it, in the order of the file.
    template <class Visitor>
    void ForEach(const Visitor& visit) {
        visit(*this);
        for (ArtRecord& child : children) child.ForEach(visit);
    }
    /// The header and the data, but not the children.
    std::string OwnBytes() const;
};

/// The tree at the beginning of `bytes`. Throws when it is damaged.
ArtRecord ParseArt(std::string_view bytes);

/// What the drawings of a book share: the pictures, and the table that hands out ids.
class DrawingGroup {
public:
    /// Throws for damaged bytes.
    explicit DrawingGroup(std::string_view bytes);

    /// Enters the copy of a drawing: it gets ids of its own, and its pictures one more user.
    void Adopt(ArtRecord& drawing);
    void Write(RecordWriter& out) const;

private:
    void CountPictureUses(const ArtRecord& properties);

    ArtRecord root_;
};

}  // namespace ledgerbridge::spreadsheet::xls
