// Windows keeps no load average: getloadavg answers "unknown" (-1), as it may on POSIX.
#pragma once
static inline int getloadavg(double*, int)
{
    return -1;
}
