// Holds no code: the library of a layer that has none yet.
