// Keeps the shell library non-empty until its first module lands.
