/*
 * Defines a resource number as a macro, which resource scripts understand too.
 */
#pragma once

#define IDI_QUORVANE 1
