#include "SYS_KORVEL.h"
