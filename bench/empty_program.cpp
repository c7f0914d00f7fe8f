// The cheapest process there is: what starting and ending any C++ program costs on this
// machine. import_bench measures mosaiko's fixed cost against it.
int main() {}
