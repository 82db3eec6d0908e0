# The readers of values the program keeps in the profile: window placement (lumo_model), the
# attribute grid's sizes and layout (lumo_editing_plain), list column layouts
# (lumo_controls_plain) and stored logins (lumo_model).
set(settings_deps lumo_model lumo_editing_plain lumo_controls_plain)
lumo_add_fuzzer(settings ${CMAKE_CURRENT_LIST_DIR}/settings_fuzz.cpp DEPS ${settings_deps})
lumo_add_fuzz_seeds(settings ${CMAKE_CURRENT_LIST_DIR}/settings_seeds.cpp DEPS ${settings_deps})
