// The shared library the program loads when it first needs the media compressor or the picture decoder.
#include "MediaCompress/MediaOperations.hpp"

extern "C" __attribute__((visibility("default"))) const spacehound::MediaOperations*
spacehound_media_operations()
{
    using namespace spacehound;
    static const MediaOperations operations {
        sizeof(MediaOperations),
        &MediaCompressor::kind,
        &MediaCompressor::estimatedVideoSize,
        &MediaCompressor::compressVideo,
        &MediaCompressor::encodeImage,
        &MediaCompressor::estimatedImageSize,
        &MediaCompressor::compressImage,
        &decodePicture,
    };
    return &operations;
}
