/* The iconv interface poppler's C++ wrapper uses, for Windows, which has none: conversions
   between UTF-8, UTF-16LE, UTF-16BE and ISO-8859-1 only (all the wrapper asks for). */
#ifndef VELMORA_ICONV_H
#define VELMORA_ICONV_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* iconv_t;

iconv_t iconv_open(const char* tocode, const char* fromcode);
size_t iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
