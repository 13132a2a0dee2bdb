#include "ShellLink.h"
