#include "console/random.hpp"
