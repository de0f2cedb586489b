/* Conversions between UTF-8, UTF-16LE, UTF-16BE and ISO-8859-1 with iconv's contract: on an
   invalid sequence EILSEQ, on a cut one at the end EINVAL, on a full output E2BIG, the pointers
   always past what was converted. */
#include "iconv.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

enum codigo { UTF8, UTF16LE, UTF16BE, LATIN1 };

struct conversion {
    enum codigo de, a;
};

static int codigo_de(const char* nombre, enum codigo* c)
{
    static const struct {
        const char* nombre;
        enum codigo codigo;
    } nombres[] = {{"UTF-8", UTF8},           {"UTF8", UTF8},         {"UTF-16LE", UTF16LE},
                   {"UTF-16BE", UTF16BE},     {"ISO-8859-1", LATIN1}, {"LATIN1", LATIN1}};
    for (size_t i = 0; i < sizeof nombres / sizeof nombres[0]; ++i)
        if (_stricmp(nombre, nombres[i].nombre) == 0) {
            *c = nombres[i].codigo;
            return 1;
        }
    return 0;
}

iconv_t iconv_open(const char* tocode, const char* fromcode)
{
    struct conversion c;
    if (!codigo_de(fromcode, &c.de) || !codigo_de(tocode, &c.a)) {
        errno = EINVAL;
        return (iconv_t)-1;
    }
    struct conversion* p = malloc(sizeof *p);
    if (!p) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    *p = c;
    return p;
}

int iconv_close(iconv_t cd)
{
    free(cd);
    return 0;
}

/* Reads one code point; returns the bytes taken, 0 when cut short, -1 when invalid. */
static int leo(enum codigo c, const unsigned char* p, size_t n, unsigned long* cp)
{
    if (c == LATIN1) {
        *cp = p[0];
        return 1;
    }
    if (c == UTF8) {
        unsigned char b = p[0];
        int largo;
        unsigned long v, minimo;
        if (b < 0x80) {
            *cp = b;
            return 1;
        } else if ((b & 0xE0) == 0xC0) {
            largo = 2, v = b & 0x1F, minimo = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            largo = 3, v = b & 0x0F, minimo = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            largo = 4, v = b & 0x07, minimo = 0x10000;
        } else {
            return -1;
        }
        for (int i = 1; i < largo; ++i) {
            if ((size_t)i >= n) return 0;
            if ((p[i] & 0xC0) != 0x80) return -1;
            v = (v << 6) | (p[i] & 0x3F);
        }
        /* Above U+10FFFF is read, and refused by the writer: the order of errors of the C library. */
        if (v < minimo || (v >= 0xD800 && v <= 0xDFFF)) return -1;
        *cp = v;
        return largo;
    }
    if (n < 2) return 0;
    unsigned long u = c == UTF16LE ? (unsigned long)(p[0] | p[1] << 8) : (unsigned long)(p[0] << 8 | p[1]);
    if (u >= 0xDC00 && u <= 0xDFFF) return -1;
    if (u < 0xD800 || u > 0xDBFF) {
        *cp = u;
        return 2;
    }
    if (n < 4) return 0;
    unsigned long w = c == UTF16LE ? (unsigned long)(p[2] | p[3] << 8) : (unsigned long)(p[2] << 8 | p[3]);
    if (w < 0xDC00 || w > 0xDFFF) return -1;
    *cp = 0x10000 + ((u - 0xD800) << 10) + (w - 0xDC00);
    return 4;
}

/* Writes one code point; returns the bytes written, 0 when it does not fit, -1 when the target
   cannot hold it. Room for the target's smallest unit is asked before anything else. */
static int escribo(enum codigo c, unsigned long cp, unsigned char* p, size_t n)
{
    unsigned char b[4];
    int largo;
    if (n < (c == UTF16LE || c == UTF16BE ? 2u : 1u)) return 0;
    if (cp > 0x10FFFF) return -1;
    if (c == LATIN1) {
        if (cp > 0xFF) return -1;
        b[0] = (unsigned char)cp, largo = 1;
    } else if (c == UTF8) {
        if (cp < 0x80) {
            b[0] = (unsigned char)cp, largo = 1;
        } else if (cp < 0x800) {
            b[0] = (unsigned char)(0xC0 | cp >> 6), b[1] = (unsigned char)(0x80 | (cp & 0x3F)), largo = 2;
        } else if (cp < 0x10000) {
            b[0] = (unsigned char)(0xE0 | cp >> 12), b[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
            b[2] = (unsigned char)(0x80 | (cp & 0x3F)), largo = 3;
        } else {
            b[0] = (unsigned char)(0xF0 | cp >> 18), b[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
            b[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F)), b[3] = (unsigned char)(0x80 | (cp & 0x3F));
            largo = 4;
        }
    } else {
        unsigned long u[2];
        int unidades = 1;
        if (cp < 0x10000) {
            u[0] = cp;
        } else {
            u[0] = 0xD800 + ((cp - 0x10000) >> 10), u[1] = 0xDC00 + ((cp - 0x10000) & 0x3FF), unidades = 2;
        }
        for (int i = 0; i < unidades; ++i) {
            b[2 * i] = (unsigned char)(c == UTF16LE ? u[i] & 0xFF : u[i] >> 8);
            b[2 * i + 1] = (unsigned char)(c == UTF16LE ? u[i] >> 8 : u[i] & 0xFF);
        }
        largo = 2 * unidades;
    }
    if ((size_t)largo > n) return 0;
    memcpy(p, b, (size_t)largo);
    return largo;
}

size_t iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft)
{
    const struct conversion* c = cd;
    if (!inbuf || !*inbuf) return 0; /* no shift state to reset */
    while (*inbytesleft > 0) {
        unsigned long cp;
        int leido = leo(c->de, (const unsigned char*)*inbuf, *inbytesleft, &cp);
        if (leido <= 0) {
            errno = leido == 0 ? EINVAL : EILSEQ;
            return (size_t)-1;
        }
        int escrito = escribo(c->a, cp, (unsigned char*)*outbuf, *outbytesleft);
        if (escrito <= 0) {
            errno = escrito == 0 ? E2BIG : EILSEQ;
            return (size_t)-1;
        }
        *inbuf += leido, *inbytesleft -= (size_t)leido;
        *outbuf += escrito, *outbytesleft -= (size_t)escrito;
    }
    return 0;
}
