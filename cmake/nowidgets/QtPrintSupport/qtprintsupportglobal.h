// On the include path of the core libraries only (forbid_widgets in CMakeLists.txt).
#error "a core library includes a print-support header; printing belongs in its screens library"
