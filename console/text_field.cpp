#include "console/text_field.hpp"
