#pragma once
// SAPI with the identifiers this library uses defined here: mingw's headers declare them but its
// libraries do not define them all.

#include <windows.h>
#include <initguid.h>
#include <sapi.h>

// The stream format "WAVEFORMATEX follows" of SAPI's streams.
DEFINE_GUID(SPDFID_WaveFormatEx, 0xc31adbae, 0x527f, 0x4ff5, 0xa2, 0x30, 0xf6, 0x2b, 0xb6, 0x1f,
            0xf7, 0x0c);
