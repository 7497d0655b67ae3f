// SPDX-License-Identifier: GPL-3.0-or-later
// What the module takes of the C++ runtime, kept from stderr: libc++'s own
// operator new (clang 15 and later, with libc++abi inside) brings its
// terminate handlers, and its report of a broken precondition prints before
// it aborts; either brings stdio, and three imports from WASI, into a module
// that has neither stderr nor any import. Here a failed allocation or a
// broken precondition traps at once (with no exceptions, libc++'s abort).
#include <cstdlib>
#include <new>

void* operator new(std::size_t size)
{
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    __builtin_trap();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

#if _LIBCPP_VERSION >= 150000
// libc++ lets a program give its own.
_LIBCPP_BEGIN_NAMESPACE_STD
void __libcpp_verbose_abort(const char*, ...)
{
    __builtin_trap();
}
_LIBCPP_END_NAMESPACE_STD
#endif
