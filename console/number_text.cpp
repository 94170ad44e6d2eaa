#include "console/number_text.hpp"
