/*
 * Gives out and takes back the large blocks behind AsignadorGrande. On Linux each block is mapped
 * anonymously, trimmed to start on a 2 MiB boundary and marked for huge pages; elsewhere it comes
 * from the global operator new. devuelvo_grande must get the byte count given to pido_grande,
 * since it unmaps that count rounded the same way.
 */
#include "workbook/memoria_rapida.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace workbook::detalle
{

namespace
{
constexpr std::size_t PAGINA_GRANDE = 2 * 1024 * 1024;
std::size_t redondeo(std::size_t bytes)
{
    // Rounds up to a whole number of huge pages: 3 MiB gives 4 MiB, and 2 MiB stays 2 MiB.
    return (bytes + PAGINA_GRANDE - 1) & ~(PAGINA_GRANDE - 1);
}
} // namespace

void* pido_grande(std::size_t bytes)
{
#if defined(__linux__)
    // Mapped with room to start on a huge-page boundary; what is left over on either side goes back.
    const std::size_t largo = redondeo(bytes);
    // Near the top of size_t the rounding wraps below bytes.
    if (largo < bytes) throw std::bad_alloc();
    void* m =
        mmap(nullptr, largo + PAGINA_GRANDE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    const auto ini = reinterpret_cast<std::uintptr_t>(m);
    const auto alineado = (ini + PAGINA_GRANDE - 1) & ~std::uintptr_t(PAGINA_GRANDE - 1);
    // The extra huge page mapped leaves room for an aligned start; the bytes before it go back
    // here, those after the block below.
    if (alineado > ini) munmap(m, alineado - ini);
    if (alineado + largo < ini + largo + PAGINA_GRANDE)
        munmap(reinterpret_cast<void*>(alineado + largo), ini + PAGINA_GRANDE - alineado);
#if defined(MADV_HUGEPAGE)
    madvise(reinterpret_cast<void*>(alineado), largo, MADV_HUGEPAGE); // a hint: failure is harmless
#endif
    return reinterpret_cast<void*>(alineado);
#else
    return ::operator new(bytes);
#endif
}

void devuelvo_grande(void* p, std::size_t bytes) noexcept
{
#if defined(__linux__)
    munmap(p, redondeo(bytes));
#else
    (void)bytes;
    ::operator delete(p);
#endif
}

} // namespace workbook::detalle
