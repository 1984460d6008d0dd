// Nothing of its own: the shared object around one engine module, linked to show that the module
// needs nothing beyond what it declares.
