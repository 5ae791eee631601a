// The commands the program calls through the entry table: LoadWindow,
// DestroyUnit and SetWindowShape of support library 1, OpenWebAddress of the
// application interface library. Arguments arrive as TypedValues, first
// argument first; results go back as TypedValues.
#pragma once

#include <cstdint>

#include "runtime/types.h"

namespace kz::core {

class Runtime;

class CoreCommands {
public:
    explicit CoreCommands(Runtime& runtime) : m_runtime(runtime) {}
    TypedValue core(uint32_t command, int32_t argc, const TypedValue* args);
    TypedValue library(uint32_t library, uint32_t command, int32_t argc, const TypedValue* args);

private:
    TypedValue load_window(int32_t argc, const TypedValue* args);
    TypedValue destroy_unit(int32_t argc, const TypedValue* args);
    TypedValue set_window_shape(int32_t argc, const TypedValue* args);
    TypedValue open_web_address(int32_t argc, const TypedValue* args);

    Runtime& m_runtime;
};

}  // namespace kz::core
