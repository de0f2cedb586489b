// Windows has no nl_langinfo. Qt's ODBC driver talks to the driver manager in UTF-16 there, so
// the process's character set never reaches the SQL text: the answer that changes nothing.
#pragma once
#define CODESET 14
static inline const char* nl_langinfo(int)
{
    return "UTF-8";
}
