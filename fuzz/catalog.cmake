# The reader, writer and node tree come from lumo_catalog, which a fuzz build instruments for
# coverage like every library.
lumo_add_fuzzer(catalog ${CMAKE_CURRENT_LIST_DIR}/catalog_fuzz.cpp DEPS lumo_catalog)
# Seeds: catalogs as the program writes them (fuzz_catalog_seeds <directory>).
if(COMMAND lumo_add_fuzz_seeds)
  lumo_add_fuzz_seeds(catalog ${CMAKE_CURRENT_LIST_DIR}/catalog_seeds.cpp DEPS lumo_catalog)
endif()
