/* The learner's own header: long int throughout, size_t sizes. */
#ifndef TRIS_H
#define TRIS_H

#include <stddef.h>

void affichertab(long int T[], int n);
void copySousTable(const long int mainT[], long int underT[], size_t id, size_t size);
void fusion(long int A[], size_t first, size_t middle, size_t size);
void sousTriFusion(long int A[], size_t first, size_t size);
void triFusion(long int A[], size_t size);
void triInsertion(long int A[], size_t n);

#endif
