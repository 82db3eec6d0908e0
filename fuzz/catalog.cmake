# The reader, writer and node tree are compiled into the target itself so that libFuzzer sees
# their coverage.
lumo_add_fuzzer(catalog ${CMAKE_CURRENT_LIST_DIR}/catalog_fuzz.cpp
                ${PROJECT_SOURCE_DIR}/src/app/catalog/catalogreader.cpp
                ${PROJECT_SOURCE_DIR}/src/app/catalog/catalogwriter.cpp
                ${PROJECT_SOURCE_DIR}/src/app/catalog/catalogtext.cpp
                ${PROJECT_SOURCE_DIR}/src/app/catalog/cataloglabels.cpp
                ${PROJECT_SOURCE_DIR}/src/app/catalog/devicecatalog.cpp
                ${PROJECT_SOURCE_DIR}/src/app/catalog/lumonode.cpp
                DEPS lumo_model)
# Seeds: catalogs as the program writes them (fuzz_catalog_seeds <directory>).
if(COMMAND lumo_add_fuzz_seeds)
  lumo_add_fuzz_seeds(catalog ${CMAKE_CURRENT_LIST_DIR}/catalog_seeds.cpp DEPS lumo_catalog)
endif()
