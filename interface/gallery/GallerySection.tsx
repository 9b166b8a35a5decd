import type { ReactNode } from "react";

export function GallerySection({ id, title, children }: { id: string; title: string; children: ReactNode }) {
  return (
    <section
      data-testid={id}
      className="flex flex-col gap-4 rounded-standard border border-neutral-200 bg-white/60 p-6"
    >
      <h2 className="text-2xl font-bold text-neutral-700">{title}</h2>
      {children}
    </section>
  );
}
