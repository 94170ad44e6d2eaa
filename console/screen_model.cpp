#include "console/screen_model.hpp"
