// Program entry. Until the frame stands, it is a console program.
int main() { return 0; }
