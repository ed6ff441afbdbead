#include "droppedfileimport.h"
