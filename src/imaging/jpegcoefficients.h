#pragma once
// A JPEG of several scans (a progressive photo) is decoded from the coefficients of its whole
// picture, which the library keeps until the decode ends: 600 MB for a photo of a hundred million
// pixels in full colour, held while the pixels it hands on (400 MB more) are filled. Kept here
// instead, in pages of their own, the rows of coefficients the output has passed are given back as
// it goes, so that a decode holds about the larger of the two rather than both.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// What one decode's coefficients are kept in. Plain data: it lives in the decoding function's frame
// (which may leave by longjmp) for as long as the decompressor does, and is reached through the
// decompressor's client_data.
struct CoefficientPages {
    struct Array {
        unsigned char* base;  // mapped; rows of blocks, one after another
        JBLOCKROW* rows;      // the row pointers handed to the library, from its own pool
        size_t rowBytes;
        JDIMENSION blocksPerRow;
        JDIMENSION rowCount;
        JDIMENSION maxAccess;
        size_t mappedBytes;
        size_t releasedBytes;  // from base: given back behind the rows the output has passed
    };
    Array arrays[MAX_COMPONENTS];
    int count;
    // The library's own methods, called for everything else.
    jvirt_barray_ptr (*request)(j_common_ptr, int, boolean, JDIMENSION, JDIMENSION, JDIMENSION);
    void (*realize)(j_common_ptr);
    JBLOCKARRAY (*access)(j_common_ptr, jvirt_barray_ptr, JDIMENSION, JDIMENSION, boolean);
    void (*freePool)(j_common_ptr, int);
    void (*selfDestruct)(j_common_ptr);
    // Over the decode: the most bytes mapped at once, and how much of them was given back.
    size_t mappedBytes;
    size_t releasedBytes;
};

// Keeps the whole-picture coefficients of the decode that cinfo is about to make (called right after
// jpeg_create_decompress; cinfo's client_data is taken) in pages, and gives back those behind the
// output pass. Everything is unmapped when the library frees the picture's pool (jpeg_finish_
// decompress, jpeg_abort) or the decompressor (jpeg_destroy_decompress, on every error path too).
// The pixels come out the same as the library's own manager gives them. Only for a decode whose
// output follows all of its input (not the library's buffered-image mode), and that ends with
// jpeg_finish_decompress, jpeg_abort_decompress or jpeg_destroy_decompress.
void KeepCoefficientsInPages(j_decompress_ptr cinfo, CoefficientPages* pages);
