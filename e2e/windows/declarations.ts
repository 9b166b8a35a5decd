import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { beforeAll, describe, expect, it } from "vitest";
import { projectRoot } from "../support/paths";
import { slotOrder, webview2Facts } from "./webview2Facts";
import { WinePrefix } from "./wine";

const header = resolve(projectRoot, "src/platform/win32/webview2.h");

// Which interface each identifier constant of the header stands for.
const identifierOf: Record<string, string> = {
  kIidEnvironmentOptions: "ICoreWebView2EnvironmentOptions",
  kIidEnvironmentOptions4: "ICoreWebView2EnvironmentOptions4",
  kIidCustomSchemeRegistration: "ICoreWebView2CustomSchemeRegistration",
  kIidSettings3: "ICoreWebView2Settings3",
  kIidEnvironmentCompletedHandler: "ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler",
  kIidControllerCompletedHandler: "ICoreWebView2CreateCoreWebView2ControllerCompletedHandler",
  kIidWebMessageReceivedHandler: "ICoreWebView2WebMessageReceivedEventHandler",
  kIidWebResourceRequestedHandler: "ICoreWebView2WebResourceRequestedEventHandler",
  kIidNewWindowRequestedHandler: "ICoreWebView2NewWindowRequestedEventHandler",
  kIidNavigationStartingHandler: "ICoreWebView2NavigationStartingEventHandler",
  kIidAddScriptCompletedHandler: "ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler",
  kIidExecuteScriptCompletedHandler: "ICoreWebView2ExecuteScriptCompletedHandler",
};

/**
 * A Windows program built from the header as the host is, which prints where the compiler put each
 * published method (under its own name or as an `unused_` placeholder) and the value of each
 * identifier constant. Interfaces the header does not declare stay incomplete and are skipped.
 */
function probeSource(constants: string[]): string {
  const forward = webview2Facts.map((facts) => `struct ${facts.name};`).join("\n");
  const slots = webview2Facts
    .flatMap((facts) => slotOrder(facts.name).map((method) => `  TEKRIN_SLOT_OF(${facts.name}, ${method});`))
    .join("\n");
  const identifiers = constants.map((name) => `  print_iid("${name}", tekrin::webview2::${name});`).join("\n");
  return `#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/win32/webview2.h"

namespace tekrin::webview2 {
${forward}
}

// A pointer to a virtual member holds 1 + its byte offset in the vtable (Itanium ABI).
template <typename Member>
long slot_of(Member member) {
  std::intptr_t parts[sizeof(Member) / sizeof(std::intptr_t)];
  std::memcpy(parts, &member, sizeof(Member));
  return (parts[0] & 1) ? static_cast<long>((parts[0] - 1) / sizeof(void*)) : -1;
}

#define TEKRIN_SLOT_OF(I, m)                                                              \\
  []<typename T>() {                                                                     \\
    if constexpr (!requires { sizeof(T); }) {                                            \\
    } else if constexpr (requires { &T::m; }) {                                          \\
      std::printf("slot %s %s %ld\\n", #I, #m, slot_of(&T::m));                          \\
    } else if constexpr (requires { &T::unused_##m; }) {                                 \\
      std::printf("slot %s %s %ld\\n", #I, #m, slot_of(&T::unused_##m));                 \\
    }                                                                                    \\
  }.template operator()<tekrin::webview2::I>()

void print_iid(const char* name, const GUID& id) {
  std::printf("iid %s %08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x\\n", name, id.Data1, id.Data2, id.Data3,
              id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
}

int main() {
${slots}
${identifiers}
  return 0;
}
`;
}

/**
 * The header's interfaces checked against the published facts: built by the cross-compiler that
 * builds the host and run under Wine. Registered from wine.test.ts, so it shares its prefix.
 */
export function describeDeclarations(prefix: WinePrefix, tempDir: (name: string) => string): void {
  describe("the WebView2 declarations against the published interface facts", () => {
    // How many methods each declared interface has after IUnknown's, as the compiler laid it out.
    const declared = new Map<string, number>();
    // Interface and method to slot, and constant to identifier, as the built probe printed them.
    const slots = new Map<string, number>();
    const identifiers = new Map<string, string>();
    let constants: string[] = [];

    beforeAll(async () => {
      constants = [...readFileSync(header, "utf8").matchAll(/constexpr\s+GUID\s+(\w+)\s*=/g)].map((m) => m[1]);
      const dir = tempDir("tekrin-declarations-");
      writeFileSync(join(dir, "probe.cpp"), probeSource(constants));
      const build = spawnSync(
        "x86_64-w64-mingw32-g++-posix",
        ["-std=c++20", "-DUNICODE", "-D_UNICODE", "-DWIN32_LEAN_AND_MEAN", `-I${resolve(projectRoot, "src")}`].concat([
          "-static",
          "-fdump-lang-class",
          "probe.cpp",
          "-o",
          "probe.exe",
        ]),
        { cwd: dir, encoding: "utf8" },
      );
      if (build.status !== 0) throw new Error(`the probe did not build:\n${build.stderr}`);

      const layout = readFileSync(
        join(
          dir,
          readdirSync(dir).find((file) => file.endsWith(".class"))!,
        ),
        "utf8",
      );
      for (const [, name, entries] of layout.matchAll(/^Vtable for tekrin::webview2::(\w+)\n\S+: (\d+) entries/gm))
        declared.set(name, Number(entries) - 2 - 3);

      const run = await prefix.run([join(dir, "probe.exe")]);
      if (run.code !== 0) throw new Error(`the probe failed (${run.code}): ${run.stderr}`);
      for (const line of run.stdout.split(/\r?\n/)) {
        const [kind, a, b, c] = line.split(" ");
        if (kind === "slot") slots.set(`${a} ${b}`, Number(c));
        if (kind === "iid") identifiers.set(a, b);
      }
    });

    it("has published facts for every interface the header declares", () => {
      expect(declared.size).toBeGreaterThan(0);
      const known = new Set(webview2Facts.map((facts) => facts.name));
      expect([...declared.keys()].filter((name) => !known.has(name))).toEqual([]);
    });

    it("lays out every declared slot as the published order has it, and no slot past it", () => {
      const layouts = [...declared].map(([name, count]) => {
        const published = slotOrder(name);
        const laidOut = published
          .filter((method) => slots.has(`${name} ${method}`))
          .map((method) => `${slots.get(`${name} ${method}`)} ${method}`)
          .sort((a, b) => parseInt(a) - parseInt(b));
        const expected = Array.from({ length: count }, (_, i) => `${3 + i} ${published[i] ?? "(not published)"}`);
        return { name, laidOut, expected };
      });
      expect(layouts.map(({ name, laidOut }) => ({ name, slots: laidOut }))).toEqual(
        layouts.map(({ name, expected }) => ({ name, slots: expected })),
      );
    });

    it("gives every identifier constant the published identifier of its interface", () => {
      expect(constants.filter((name) => !(name in identifierOf))).toEqual([]);
      const published = new Map(webview2Facts.map((facts) => [facts.name, facts.iid]));
      expect(constants.map((name) => ({ name, iid: identifiers.get(name) }))).toEqual(
        constants.map((name) => ({ name, iid: published.get(identifierOf[name]) })),
      );
    });
  });
}
