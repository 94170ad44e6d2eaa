#include "console/numbers.hpp"
