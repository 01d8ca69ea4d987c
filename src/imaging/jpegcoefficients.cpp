#include "imaging/jpegcoefficients.h"

#include <sys/mman.h>
#include <unistd.h>

#include <jerror.h>

namespace {

// Rows of blocks kept behind the lowest row the output pass last asked for, beyond what it asks
// for at once: block smoothing reads the iMCU rows around the one it decodes, and its window
// (maxAccess) is counted twice over so that a later library reaching one row further stays safe.
JDIMENSION MarginRows(const CoefficientPages::Array& array) { return 2 * array.maxAccess; }

CoefficientPages* PagesOf(j_common_ptr cinfo) { return static_cast<CoefficientPages*>(cinfo->client_data); }

size_t PageSize() {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return page;
}

void UnmapAll(CoefficientPages* pages) {
    for (int k = 0; k < pages->count; ++k) {
        CoefficientPages::Array& array = pages->arrays[k];
        if (array.base) munmap(array.base, array.mappedBytes);
        array.base = nullptr;
        array.rows = nullptr;
    }
    pages->count = 0;
}

jvirt_barray_ptr RequestArray(j_common_ptr cinfo, int pool, boolean preZero, JDIMENSION blocksPerRow,
                              JDIMENSION rowCount, JDIMENSION maxAccess) {
    CoefficientPages* pages = PagesOf(cinfo);
    // Only the picture's own arrays, and as many as a frame has components.
    if (pool != JPOOL_IMAGE || pages->count >= MAX_COMPONENTS)
        return pages->request(cinfo, pool, preZero, blocksPerRow, rowCount, maxAccess);
    CoefficientPages::Array& array = pages->arrays[pages->count++];
    array = CoefficientPages::Array{};
    array.blocksPerRow = blocksPerRow;
    array.rowCount = rowCount;
    array.maxAccess = maxAccess;
    array.rowBytes = size_t(blocksPerRow) * sizeof(JBLOCK);
    // Mapped pages start as zeros, which is what preZero asks for.
    return reinterpret_cast<jvirt_barray_ptr>(&array);
}

void RealizeArrays(j_common_ptr cinfo) {
    CoefficientPages* pages = PagesOf(cinfo);
    pages->realize(cinfo);
    size_t total = 0;
    for (int k = 0; k < pages->count; ++k) total += pages->arrays[k].rowBytes * pages->arrays[k].rowCount;
    // The cap the library's own manager keeps: past it, it would need a backing store it has not.
    if (cinfo->mem->max_memory_to_use > 0 && total > size_t(cinfo->mem->max_memory_to_use))
        ERREXIT(cinfo, JERR_NO_BACKING_STORE);
    for (int k = 0; k < pages->count; ++k) {
        CoefficientPages::Array& array = pages->arrays[k];
        if (array.base) continue;
        const size_t bytes = array.rowBytes * array.rowCount;
        if (bytes == 0) ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
        void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
        array.base = static_cast<unsigned char*>(mapped);
        array.mappedBytes = bytes;
        array.rows = static_cast<JBLOCKROW*>(
            cinfo->mem->alloc_large(cinfo, JPOOL_IMAGE, sizeof(JBLOCKROW) * array.rowCount));
        for (JDIMENSION r = 0; r < array.rowCount; ++r)
            array.rows[r] = reinterpret_cast<JBLOCKROW>(array.base + array.rowBytes * r);
    }
    size_t mapped = 0;
    for (int k = 0; k < pages->count; ++k) mapped += pages->arrays[k].mappedBytes;
    if (mapped > pages->mappedBytes) pages->mappedBytes = mapped;
}

JBLOCKARRAY AccessArray(j_common_ptr cinfo, jvirt_barray_ptr ptr, JDIMENSION start, JDIMENSION count, boolean writable) {
    CoefficientPages* pages = PagesOf(cinfo);
    CoefficientPages::Array* array = nullptr;
    for (int k = 0; k < pages->count; ++k)
        if (ptr == reinterpret_cast<jvirt_barray_ptr>(&pages->arrays[k])) array = &pages->arrays[k];
    if (!array) return pages->access(cinfo, ptr, start, count, writable);
    if (!array->base || count > array->maxAccess || start > array->rowCount || count > array->rowCount - start)
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    // Rows given back hold nothing any more: a pass that went back to them (the input after the
    // output began, a second output pass) is refused rather than handed zeros.
    if (array->releasedBytes > 0 && (writable || size_t(start) * array->rowBytes < array->releasedBytes))
        ERREXIT(cinfo, JERR_BAD_VIRTUAL_ACCESS);
    // The output pass reads rows downwards only: whole pages behind its margin are given back.
    if (!writable && start > MarginRows(*array)) {
        const size_t behind = size_t(start - MarginRows(*array)) * array->rowBytes / PageSize() * PageSize();
        if (behind > array->releasedBytes) {
            madvise(array->base + array->releasedBytes, behind - array->releasedBytes, MADV_DONTNEED);
            pages->releasedBytes += behind - array->releasedBytes;
            array->releasedBytes = behind;
        }
    }
    return array->rows + start;
}

void FreePool(j_common_ptr cinfo, int pool) {
    CoefficientPages* pages = PagesOf(cinfo);
    if (pool == JPOOL_IMAGE) UnmapAll(pages);
    pages->freePool(cinfo, pool);
}

void SelfDestruct(j_common_ptr cinfo) {
    CoefficientPages* pages = PagesOf(cinfo);
    UnmapAll(pages);
    pages->selfDestruct(cinfo);
}

}  // namespace

void KeepCoefficientsInPages(j_decompress_ptr cinfo, CoefficientPages* pages) {
    *pages = CoefficientPages{};
    jpeg_memory_mgr* mem = cinfo->mem;
    pages->request = mem->request_virt_barray;
    pages->realize = mem->realize_virt_arrays;
    pages->access = mem->access_virt_barray;
    pages->freePool = mem->free_pool;
    pages->selfDestruct = mem->self_destruct;
    cinfo->client_data = pages;
    mem->request_virt_barray = RequestArray;
    mem->realize_virt_arrays = RealizeArrays;
    mem->access_virt_barray = AccessArray;
    mem->free_pool = FreePool;
    mem->self_destruct = SelfDestruct;
}
