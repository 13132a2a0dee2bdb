#include "WinString.h"
