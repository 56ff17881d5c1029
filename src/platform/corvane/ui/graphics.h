#pragma once

#include <cstdint>

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

/// In pixels.
struct WindowSize {
    int width = 0;
    int height = 0;
};

struct RGB {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

/// A picture by its resource path; the window system that draws it supplies the pixels.
struct Image {
    CString path;
};

class ImageDescriptor {
public:
    explicit ImageDescriptor(TextView path) : path_(path) {}

    Image createImage() const { return {path_}; }

private:
    CString path_;
};

}  // namespace ledgerbridge
