#pragma once
// Inside the workbook layer: the reader's memory mapping, SIMD scan and the switches of its other
// fast paths, kept in one place.
//
// What they gain, measured by bench_libro (every cell of the bench workbooks read as text, best of
// 5 runs of 5 reads, one processor), each switched off in turn:
//                          20,000 rows    200,000 rows
//   both                      41 ms          420 ms
//   no huge-page mapping      57 ms          631 ms     (the plain allocator instead)
//   no SIMD scan              43 ms          427 ms     (busco_caracter_simple instead)
//   neither                   64 ms          667 ms
// The mapping saves a third of the time on large worksheets, the scan a few per cent. Measure
// again (scripts/bench) before changing either.
//
// The fast paths switched in CaminosRapidos below (their code where it belongs: the package, the
// scanner, the .xlsx reader), each with a test that reads the same with it off. Instructions of one
// bench_libro read of bench/genero_hoja.py's 20,000-line sheet (callgrind; wall times on these
// shared machines vary by half from one minute to the next), one processor:
//   the reader before them                                    521 M
//   none of them (dates already written by hand)              451 M
//   whole parts with libdeflate                               380 M   (zlib's inflate and CRC: 98 M)
//   and plain cells in one step                               321 M
// Measured again later, with 20 M of them the program's start (bench_libro on no file):
//                                             before      reference, style and number read
//                                                         as scanned, cells stored inline
//   both paths                                334 M       268 M
//   no plain cells in one step                393 M       384 M
//   neither                                   463 M       454 M
// Two processors: not measured on a free machine yet. On these, with the two processors busy with
// other work (load 5 to 9), the 200,000-line sheet (75 MB of XML) took 358 ms on two against 331 ms
// on one (best of 24 reads each, interleaved): a second thread only takes turns there, so it is
// taken when the load of the last minute leaves a processor free, and never under
// en_paralelo_desde.
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace workbook
{

namespace detalle
{
// Large blocks (from 1 MiB) straight from the system, on huge pages where it offers them: a large
// worksheet would otherwise take its tens of megabytes page by page, and that costs more than
// reading the cells. Only memory written is taken, rounded up to one huge page (2 MiB) a block.
void* pido_grande(std::size_t bytes);
void devuelvo_grande(void* p, std::size_t bytes) noexcept;
constexpr std::size_t GRANDE = 1024 * 1024;

template <class T> struct AsignadorGrande {
    using value_type = T;
    AsignadorGrande() = default;
    template <class U> AsignadorGrande(const AsignadorGrande<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return n * sizeof(T) >= GRANDE ? static_cast<T*>(pido_grande(n * sizeof(T)))
                                       : std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n * sizeof(T) >= GRANDE)
            devuelvo_grande(p, n * sizeof(T));
        else
            std::allocator<T>().deallocate(p, n);
    }
    friend bool operator==(const AsignadorGrande&, const AsignadorGrande&) { return true; }
};
// Bytes held whole in large blocks (an inflated worksheet, a worksheet's texts).
using BytesGrandes = std::basic_string<char, std::char_traits<char>, AsignadorGrande<char>>;

// Switches of the fast paths, all on; tests and the bench turn one off to compare with the plain
// path. Not for use while a workbook is being read on another thread.
struct CaminosRapidos {
    bool inflado_entero = true; // a whole part with libdeflate instead of zlib's stream
    // A large worksheet read by two processors: never, when a second one is free, always.
    enum class Paralelo { nunca, si_hay_uno_libre, siempre };
    Paralelo en_paralelo = Paralelo::si_hay_uno_libre;
    // From this size of its XML on (40,000 invoice lines or so): below it the second processor
    // gains too little to be worth taking from other work.
    std::size_t en_paralelo_desde = 16 * 1024 * 1024;
    bool celdas_de_un_paso = true; // a plain cell of a worksheet scanned in one step
};
inline CaminosRapidos caminos_rapidos;
} // namespace detalle

// The first `c` in [p, fin), or nullptr: the plain scan, and the same sixteen bytes at a time.
inline const char* busco_caracter_simple(const char* p, const char* fin, char c)
{
    for (; p < fin; ++p)
        if (*p == c) return p;
    return nullptr;
}
inline const char* busco_caracter(const char* p, const char* fin, char c)
{
#if defined(__SSE2__)
    const __m128i buscado = _mm_set1_epi8(c);
    for (; fin - p >= 16; p += 16) {
        const int m =
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), buscado));
        if (m != 0) return p + __builtin_ctz(unsigned(m));
    }
#endif
    return busco_caracter_simple(p, fin, c);
}

} // namespace workbook
