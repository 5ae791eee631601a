// The program's handler routines, in the order of the program's handler table.
// The window template block binds events by a routine's position in this list,
// so the table (app/handlers.cpp) and the window descriptions (assets/) both
// expand this one list and cannot disagree.
//
// KZ_HANDLER(name, kind): kind is no_args (Created, Clicked) or mouse
// (x, y, key state).
#pragma once

#define KZ_HANDLER_LIST(KZ_HANDLER)            \
    KZ_HANDLER(main_window_created, no_args)   \
    KZ_HANDLER(show_hero_tab, mouse)           \
    KZ_HANDLER(show_skin_tab, mouse)           \
    KZ_HANDLER(show_other_tab, mouse)          \
    KZ_HANDLER(show_records_tab, mouse)        \
    KZ_HANDLER(minimize_label_released, mouse) \
    KZ_HANDLER(close_label_released, mouse)    \
    KZ_HANDLER(service_link_released, mouse)   \
    KZ_HANDLER(contact_label_released, mouse)  \
    KZ_HANDLER(site_link_released, mouse)      \
    KZ_HANDLER(previous_page, mouse)           \
    KZ_HANDLER(next_page, mouse)               \
    KZ_HANDLER(hero_get_1_clicked, no_args)    \
    KZ_HANDLER(hero_get_2_clicked, no_args)    \
    KZ_HANDLER(hero_get_3_clicked, no_args)    \
    KZ_HANDLER(hero_get_4_clicked, no_args)    \
    KZ_HANDLER(hero_get_5_clicked, no_args)    \
    KZ_HANDLER(hero_get_6_clicked, no_args)    \
    KZ_HANDLER(hero_get_7_clicked, no_args)    \
    KZ_HANDLER(hero_get_8_clicked, no_args)    \
    KZ_HANDLER(hero_get_9_clicked, no_args)    \
    KZ_HANDLER(hero_get_10_clicked, no_args)   \
    KZ_HANDLER(hero_get_11_clicked, no_args)   \
    KZ_HANDLER(hero_get_12_clicked, no_args)   \
    KZ_HANDLER(hero_get_13_clicked, no_args)   \
    KZ_HANDLER(hero_get_14_clicked, no_args)   \
    KZ_HANDLER(hero_get_15_clicked, no_args)   \
    KZ_HANDLER(ok_label_released, mouse)

namespace kz::app {

// Position of each routine in the handler table.
enum class HandlerIndex : unsigned {
#define KZ_HANDLER_ENUM(name, kind) name,
    KZ_HANDLER_LIST(KZ_HANDLER_ENUM)
#undef KZ_HANDLER_ENUM
        count
};

}  // namespace kz::app
