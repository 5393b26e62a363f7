// Kept so the library has a translation unit before the first scene lands.
namespace picnic { const char* gameVersion() { return "0.1"; } }
