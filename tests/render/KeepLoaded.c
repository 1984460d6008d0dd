/* Preloaded into the player under a sanitizer build: SDL loads X11 and D-Bus at run time and
 * unloads them when it quits, after which LeakSanitizer can no longer tell whose blocks it finds at
 * exit (or counts as lost what those libraries' own globals still held). Keeping every library
 * mapped lets it name them, and lsan.supp then names the one real library leak. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
