// Placeholder until the picture generator lands: draws nothing yet.
int main() { return 0; }
