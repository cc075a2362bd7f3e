// Keeps the support library non-empty before any writer exists.
