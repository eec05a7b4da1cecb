// On the include path of the core libraries only (forbid_widgets in CMakeLists.txt).
#error "a core library includes a widget header; widgets belong in its screens library"
