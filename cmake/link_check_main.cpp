// A program that links the whole game and does nothing: building it proves every game object file links.
int main() { return 0; }
