#include "console/number_input.hpp"
