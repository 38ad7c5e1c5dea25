// Decoding the wallpaper with libjpeg. libjpeg reports a fatal error by calling its error
// handler, which must not return: it jumps back to the phase that called the library. Each
// phase is a function of its own holding no object with a destructor, so the jump skips
// nothing; the decoder's state lives in the caller, which releases it whatever happened.
#include "app/windows/Wallpaper.h"

#include <csetjmp>
#include <cstdio>
#include <system_error>

#include <jpeglib.h>

namespace korvelan::app {

namespace {

struct JumpingErrors {
    jpeg_error_mgr base; // first, so the library's pointer to it is a pointer to this
    std::jmp_buf jump;
};

void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JumpingErrors*>(info->err)->jump, 1);
}

// Warnings (a picture cut short is shown with what it has) are not printed.
void keepQuiet(j_common_ptr) {}

struct Decoder {
    jpeg_decompress_struct info;
    JumpingErrors errors;
    bool created;
};

bool startDecoding(Decoder& d, std::FILE* in) {
    if (setjmp(d.errors.jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_stdio_src(&d.info, in);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    d.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.info);
    return d.info.output_components == 3;
}

bool readLines(Decoder& d, unsigned char* bits, std::size_t stride) {
    if (setjmp(d.errors.jump) != 0) {
        return false;
    }
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = bits + static_cast<std::size_t>(d.info.output_scanline) * stride;
        jpeg_read_scanlines(&d.info, &row, 1);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

std::filesystem::path WindowsDizini() {
    std::error_code failed;
    const std::filesystem::path executable =
        std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || executable.empty()) {
        return {};
    }
    return executable.parent_path() / "";
}

QImage decodeJpeg(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return {};
    }
    Decoder d{};
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = jumpBack;
    d.errors.base.output_message = keepQuiet;
    QImage image;
    if (startDecoding(d, in)) {
        image = QImage(static_cast<int>(d.info.output_width),
                       static_cast<int>(d.info.output_height), QImage::Format_RGB888);
        if (image.isNull() ||
            !readLines(d, image.bits(), static_cast<std::size_t>(image.bytesPerLine()))) {
            image = QImage();
        }
    }
    if (d.created) {
        jpeg_destroy_decompress(&d.info);
    }
    std::fclose(in);
    return image;
}

} // namespace korvelan::app
