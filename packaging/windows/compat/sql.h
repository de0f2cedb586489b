// MinGW's ODBC headers use the Windows types without including them.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Then MinGW's own.
#include_next <sql.h>
