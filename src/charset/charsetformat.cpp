#include "charsetformat.h"
