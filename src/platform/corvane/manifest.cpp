#include "platform/corvane/manifest.h"

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <pugixml.hpp>

#include "platform/corvane/service.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::corvane {

namespace {

/// Reads single sections of a library, trusting none of the file's offsets and sizes.
class ElfFile {
public:
    explicit ElfFile(TextView path) : path_(path), in_(NativePath(path), std::ios::binary) {
        std::error_code error;
        size_ = std::filesystem::file_size(NativePath(path), error);
        if (error || !in_) throw FrameworkException(Format(L"Cannot read the bundle {}.", path_));
        header_ = Read<Elf64_Ehdr>(0);
        if (std::memcmp(header_.e_ident, ELFMAG, SELFMAG) != 0 || header_.e_ident[EI_CLASS] != ELFCLASS64) {
            Refuse();
        }
    }

    std::optional<std::string> Section(std::string_view name) {
        const std::string names = Content(SectionHeader(header_.e_shstrndx));
        for (unsigned index = 0; index < header_.e_shnum; ++index) {
            const Elf64_Shdr section = SectionHeader(index);
            if (section.sh_name < names.size() && name == names.c_str() + section.sh_name) {
                return Content(section);
            }
        }
        return std::nullopt;
    }

private:
    [[noreturn]] void Refuse() const {
        throw FrameworkException(Format(L"{} is not a 64-bit library.", path_));
    }

    std::string Bytes(std::uint64_t offset, std::uint64_t count) {
        if (offset > size_ || count > size_ - offset) Refuse();
        std::string bytes(count, '\0');
        in_.seekg(static_cast<std::streamoff>(offset));
        if (!in_.read(bytes.data(), static_cast<std::streamsize>(count))) Refuse();
        return bytes;
    }

    template <class T>
    T Read(std::uint64_t offset) {
        T value;
        std::memcpy(&value, Bytes(offset, sizeof value).data(), sizeof value);
        return value;
    }

    Elf64_Shdr SectionHeader(unsigned index) {
        return Read<Elf64_Shdr>(header_.e_shoff + index * sizeof(Elf64_Shdr));
    }
    std::string Content(const Elf64_Shdr& section) { return Bytes(section.sh_offset, section.sh_size); }

    CString path_;
    std::ifstream in_;
    std::uint64_t size_ = 0;
    Elf64_Ehdr header_{};
};

}  // namespace

std::string ReadManifestBytes(TextView libraryPath) {
    std::optional<std::string> bytes = ElfFile(libraryPath).Section(CORVANE_MANIFEST_SECTION);
    if (!bytes) throw FrameworkException(Format(L"{} has no bundle manifest.", libraryPath));
    return *std::move(bytes);
}

Manifest ReadManifest(TextView libraryPath) {
    const std::string bytes = ReadManifestBytes(libraryPath);
    pugi::xml_document document;
    const bool parsed = document.load_buffer(bytes.data(), bytes.size());
    const pugi::xml_node entries = document.child("corvane").child("Manifest");
    const auto entry = [&](const char* name) { return CString::FromUtf8(entries.child_value(name)); };

    Manifest manifest{.name = entry("Bundle-Name"),
                      .symbolicName = entry("Bundle-SymbolicName"),
                      .version = entry("Bundle-Version"),
                      .activator = entry("Bundle-Activator")};
    if (!parsed || manifest.activator.IsEmpty()) {
        throw FrameworkException(Format(L"The manifest of {} names no activator.", libraryPath));
    }
    return manifest;
}

}  // namespace ledgerbridge::corvane
