// Placeholder so a library with no sources yet still builds.
namespace garden_build { inline void EmptyTranslationUnit() {} }
