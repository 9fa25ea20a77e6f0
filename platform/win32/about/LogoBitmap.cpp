/*
 * Decodes the built-in PNG with the Windows Imaging Component and leaves it in a 32-bit DIB
 * section that GDI can copy from. The picture passes through a chain of stream, decoder, frame,
 * format converter and scaler, and CopyPixels at the end pulls the pixels through it straight into
 * the bitmap's memory. A step that fails returns an empty ScaledLogo, so callers test the bitmap
 * before they draw.
 */
#include "platform/win32/about/LogoBitmap.h"

#include <initguid.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>

namespace mk::win {

// Generated at build time from Logo.png.
extern const unsigned char kLogoPng[];
extern const unsigned kLogoPngSize;

ScaledLogo loadLogo(int width, int height) {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, factory.putVoid()))) {
        return {};
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(kLogoPng), kLogoPngSize)) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put()))) {
        return {};
    }
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    frame->GetSize(&pictureWidth, &pictureHeight);
    if (pictureWidth == 0 || pictureHeight == 0 || width <= 0 || height <= 0) {
        return {};
    }
    // The tighter side decides and 1.0 is the cap: a 400 x 100 picture in a 200 x 80 box gives
    // min(1.0, 0.5, 0.8) = 0.5, so 200 x 50.
    const double scale = std::min({1.0, static_cast<double>(width) / pictureWidth,
                                   static_cast<double>(height) / pictureHeight});
    // Adding 0.5 rounds to the nearest pixel; the lower bound of 1 keeps a very flat or narrow
    // picture from ending with a side of 0.
    const UINT w = std::max(1u, static_cast<UINT>(pictureWidth * scale + 0.5));
    const UINT h = std::max(1u, static_cast<UINT>(pictureHeight * scale + 0.5));

    ComPtr<IWICFormatConverter> converter;
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGR,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(factory->CreateBitmapScaler(scaler.put())) ||
        FAILED(scaler->Initialize(converter.get(), w, h, WICBitmapInterpolationModeFant))) {
        return {};
    }

    const BITMAPINFO info{.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                                        .biWidth = static_cast<LONG>(w),
                                        .biHeight = -static_cast<LONG>(h),  // top-down rows
                                        .biPlanes = 1,
                                        .biBitCount = 32,
                                        .biCompression = BI_RGB}};
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || bits == nullptr) {
        return {};
    }
    // Four bytes per pixel keep each row on a DWORD boundary, as a DIB requires, so the stride
    // needs no padding.
    const UINT stride = w * 4;
    if (FAILED(scaler->CopyPixels(nullptr, stride, stride * h, static_cast<BYTE*>(bits)))) {
        return {};
    }
    return {std::move(bitmap), static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace mk::win
