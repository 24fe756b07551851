/*
 * Both pointers are empty until main sets them, and main empties them again before it returns.
 */
#include "app/garden.h"

Application* app = nullptr;
std::shared_ptr<Garden> garden;
