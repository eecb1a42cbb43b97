// The walls the picture decoder puts up around itself before it reads a
// byte of its file, so that code a crafted file takes over inside a
// decoding library reaches nothing but the file, its socket to the program
// and the buffer the program hands over.
#pragma once

namespace picture_decoder {

// What the walls came to: the second wall (Landlock) where the kernel has
// it, 0 where it refused it.
struct Walls {
  int landlockAbi = 0;
};

// Drops every capability (effective, permitted, inheritable, ambient and,
// where the process may, the bounding set), forbids new privileges, puts up
// Landlock with no file access, no network and no signals or abstract
// sockets beyond the decoder (as far as the kernel's Landlock goes; none on
// a kernel without it), and last a default-deny system-call filter that
// allows the calls a decode needs after its start and refuses every other
// with EPERM; messages go on `socket` only. False when a wall the kernel
// has could not be put up.
bool EnterSandbox(int socket, Walls& walls);

// Has the kernel end the decoder (SIGKILL) as soon as the program's thread
// that started it ends, which is the program's end (its parent-death
// signal, which the filter then lets no call change); false when the
// program, the peer of `socket`, is not its parent any more. Made first,
// before anything else.
bool EndWithTheProgramsThread(int socket);

// Besides, a thread that ends the decoder (SIGKILL) when the program ends, however it
// ends (its end of the socket on descriptor `socket` closes), and once
// `seconds` have passed, whether or not the program is there to end it.
void EndWithTheProgram(int socket, int seconds);

}  // namespace picture_decoder
