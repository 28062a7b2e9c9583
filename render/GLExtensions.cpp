/*
 * Finds out which GL extensions and 1.x versions the context offers and fetches the addresses of
 * their functions. initGLExtensions needs a current context and runs first: it fills a
 * GLExtensionRecord from the version and extension strings, resolves the entry points of the
 * groups that are present, and stores the record in glExtensions. After that, has answers from the
 * record and glExtensionEntryPoint from the entryPoints array. A name's slot in that array follows
 * from its place in the group tables, so the walks that fill and search it must use the same order
 * and count absent groups as well.
 */
#include "GLExtensions.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

GLExtensionRecord glExtensions;

namespace {

// GL extension names in query order.
const char* const kGLNames[kGLExtensionCount] = {
    "GL_ARB_depth_texture",
    "GL_ARB_fragment_program",
    "GL_ARB_imaging",
    "GL_ARB_matrix_palette",
    "GL_ARB_multisample",
    "GL_ARB_multitexture",
    "GL_ARB_point_parameters",
    "GL_ARB_shadow",
    "GL_ARB_shadow_ambient",
    "GL_ARB_texture_border_clamp",
    "GL_ARB_texture_compression",
    "GL_ARB_texture_cube_map",
    "GL_ARB_texture_env_add",
    "GL_ARB_texture_env_combine",
    "GL_ARB_texture_env_crossbar",
    "GL_ARB_texture_env_dot3",
    "GL_ARB_texture_mirrored_repeat",
    "GL_ARB_transpose_matrix",
    "GL_ARB_vertex_blend",
    "GL_ARB_vertex_program",
    "GL_ARB_window_pos",
    "GL_EXT_abgr",
    "GL_EXT_bgra",
    "GL_EXT_blend_func_separate",
    "GL_EXT_compiled_vertex_array",
    "GL_EXT_cull_vertex",
    "GL_EXT_draw_range_elements",
    "GL_EXT_fog_coord",
    "GL_EXT_multi_draw_arrays",
    "GL_EXT_point_parameters",
    "GL_EXT_secondary_color",
    "GL_EXT_separate_specular_color",
    "GL_EXT_shadow_funcs",
    "GL_EXT_stencil_two_side",
    "GL_EXT_stencil_wrap",
    "GL_EXT_texture_compression_s3tc",
    "GL_EXT_texture_env_combine",
    "GL_EXT_texture_filter_anisotropic",
    "GL_EXT_texture_lod_bias",
    "GL_EXT_vertex_shader",
    "GL_EXT_vertex_weighting",
    "GL_ATI_element_array",
    "GL_ATI_envmap_bumpmap",
    "GL_ATI_fragment_shader",
    "GL_ATI_pn_triangles",
    "GL_ATI_point_cull_mode",
    "GL_ATI_text_fragment_shader",
    "GL_ATI_texture_mirror_once",
    "GL_ATI_vertex_array_object",
    "GL_ATI_vertex_streams",
    "GL_ATIX_point_sprites",
    "GL_ATIX_texture_env_route",
    "GL_HP_occlusion_test",
    "GL_NV_blend_square",
    "GL_NV_copy_depth_to_color",
    "GL_NV_depth_clamp",
    "GL_NV_element_array",
    "GL_NV_evaluators",
    "GL_NV_fence",
    "GL_NV_float_buffer",
    "GL_NV_fog_distance",
    "GL_NV_fragment_program",
    "GL_NV_light_max_exponent",
    "GL_NV_occlusion_query",
    "GL_NV_packed_depth_stencil",
    "GL_NV_point_sprite",
    "GL_NV_primitive_restart",
    "GL_NV_register_combiners",
    "GL_NV_register_combiners2",
    "GL_NV_texgen_reflection",
    "GL_NV_texture_env_combine4",
    "GL_NV_texture_rectangle",
    "GL_NV_texture_shader",
    "GL_NV_texture_shader2",
    "GL_NV_texture_shader3",
    "GL_NV_vertex_array_range",
    "GL_NV_vertex_array_range2",
    "GL_NV_vertex_program",
    "GL_NV_vertex_program1_1",
    "GL_NV_vertex_program2",
    "GL_SGIS_generate_mipmap",
    "GL_SGIS_texture_lod",
    "GL_SGIX_depth_texture",
    "GL_SGIX_shadow",
};

// Linux has no WGL; the names are kept so that the record covers the same
// list on every platform, and their flags stay 0.
const char* const kWGLNames[kWGLExtensionCount] = {
    "WGL_ARB_buffer_region", "WGL_ARB_make_current_read", "WGL_ARB_multisample",
    "WGL_ARB_pbuffer", "WGL_ARB_pixel_format", "WGL_ARB_render_texture",
    "WGL_EXT_swap_control", "WGL_NV_render_depth_texture", "WGL_NV_render_texture_rectangle",
    "WGL_ARB_extensions_string", "WGL_EXT_extensions_string",
};

// Ties one extension or version to the function names it brings. It only points at the constant
// arrays below, and count is also the number of consecutive entryPoints slots the group takes up.
struct EntryGroup {
    // For an extension group this must be spelled as in kGLNames, since initGLExtensions looks it
    // up with has; in kVersionGroups it is a plain label that no code here compares.
    const char* extension;
    const char* const* names;
    std::size_t count;
};

// Entry points of each extension group, under their registry names.
const char* const ARB_fragment_program[] = {
    "glProgramStringARB", "glBindProgramARB", "glDeleteProgramsARB", "glGenProgramsARB", "glProgramEnvParameter4dARB",
    "glProgramEnvParameter4dvARB", "glProgramEnvParameter4fARB", "glProgramEnvParameter4fvARB",
    "glProgramLocalParameter4dARB", "glProgramLocalParameter4dvARB", "glProgramLocalParameter4fARB",
    "glProgramLocalParameter4fvARB", "glGetProgramEnvParameterdvARB", "glGetProgramEnvParameterfvARB",
    "glGetProgramLocalParameterdvARB", "glGetProgramLocalParameterfvARB", "glGetProgramivARB",
    "glGetProgramStringARB", "glIsProgramARB",
};

// Its 34 names take slots 19 to 52, behind the 19 of ARB_fragment_program. glBlendColor and
// glBlendEquation, which carry no suffix, appear again in version_1_4 and so have a second slot
// there.
const char* const ARB_imaging[] = {
    "glColorTable", "glColorTableParameterfv", "glColorTableParameteriv", "glCopyColorTable", "glGetColorTable",
    "glGetColorTableParameterfv", "glGetColorTableParameteriv", "glColorSubTable", "glCopyColorSubTable",
    "glConvolutionFilter1D", "glConvolutionFilter2D", "glConvolutionParameterf", "glConvolutionParameterfv",
    "glConvolutionParameteri", "glConvolutionParameteriv", "glCopyConvolutionFilter1D", "glCopyConvolutionFilter2D",
    "glGetConvolutionFilter", "glGetConvolutionParameterfv", "glGetConvolutionParameteriv", "glGetSeparableFilter",
    "glSeparableFilter2D", "glGetHistogram", "glGetHistogramParameterfv", "glGetHistogramParameteriv", "glGetMinmax",
    "glGetMinmaxParameterfv", "glGetMinmaxParameteriv", "glHistogram", "glMinmax", "glResetHistogram",
    "glResetMinmax", "glBlendColor", "glBlendEquation",
};

const char* const ARB_matrix_palette[] = {
    "glCurrentPaletteMatrixARB", "glMatrixIndexubvARB", "glMatrixIndexusvARB", "glMatrixIndexuivARB",
    "glMatrixIndexPointerARB",
};

// version_1_3 has the same call without the suffix. Names are compared in full, so asking for
// glSampleCoverage does not find this entry.
const char* const ARB_multisample[] = {
    "glSampleCoverageARB",
};

// Two calls that select a texture unit, then glMultiTexCoord for 1 to 4 coordinates in four number
// types, each as values and as a vector: 2 + 4 x 4 x 2 = 34 names.
const char* const ARB_multitexture[] = {
    "glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord1dARB", "glMultiTexCoord1dvARB",
    "glMultiTexCoord1fARB", "glMultiTexCoord1fvARB", "glMultiTexCoord1iARB", "glMultiTexCoord1ivARB",
    "glMultiTexCoord1sARB", "glMultiTexCoord1svARB", "glMultiTexCoord2dARB", "glMultiTexCoord2dvARB",
    "glMultiTexCoord2fARB", "glMultiTexCoord2fvARB", "glMultiTexCoord2iARB", "glMultiTexCoord2ivARB",
    "glMultiTexCoord2sARB", "glMultiTexCoord2svARB", "glMultiTexCoord3dARB", "glMultiTexCoord3dvARB",
    "glMultiTexCoord3fARB", "glMultiTexCoord3fvARB", "glMultiTexCoord3iARB", "glMultiTexCoord3ivARB",
    "glMultiTexCoord3sARB", "glMultiTexCoord3svARB", "glMultiTexCoord4dARB", "glMultiTexCoord4dvARB",
    "glMultiTexCoord4fARB", "glMultiTexCoord4fvARB", "glMultiTexCoord4iARB", "glMultiTexCoord4ivARB",
    "glMultiTexCoord4sARB", "glMultiTexCoord4svARB",
};

// EXT_point_parameters lists the same pair under its own suffix; the two groups are flagged and
// resolved independently, so one can be filled while the other stays null.
const char* const ARB_point_parameters[] = {
    "glPointParameterfARB", "glPointParameterfvARB",
};

const char* const ARB_texture_compression[] = {
    "glCompressedTexImage3DARB", "glCompressedTexImage2DARB", "glCompressedTexImage1DARB",
    "glCompressedTexSubImage3DARB", "glCompressedTexSubImage2DARB", "glCompressedTexSubImage1DARB",
    "glGetCompressedTexImageARB",
};

const char* const ARB_transpose_matrix[] = {
    "glLoadTransposeMatrixfARB", "glLoadTransposeMatrixdARB", "glMultTransposeMatrixfARB",
    "glMultTransposeMatrixdARB",
};

const char* const ARB_vertex_blend[] = {
    "glWeightbvARB", "glWeightsvARB", "glWeightivARB", "glWeightfvARB", "glWeightdvARB", "glWeightubvARB",
    "glWeightusvARB", "glWeightuivARB", "glWeightPointerARB", "glVertexBlendARB",
};

// The last 19 names are those of ARB_fragment_program again, because the two extensions share
// their program calls. Each copy has its own slot, so the calls can be found when only one of the
// two extensions is present.
const char* const ARB_vertex_program[] = {
    "glVertexAttrib1dARB", "glVertexAttrib1dvARB", "glVertexAttrib1fARB", "glVertexAttrib1fvARB",
    "glVertexAttrib1sARB", "glVertexAttrib1svARB", "glVertexAttrib2dARB", "glVertexAttrib2dvARB",
    "glVertexAttrib2fARB", "glVertexAttrib2fvARB", "glVertexAttrib2sARB", "glVertexAttrib2svARB",
    "glVertexAttrib3dARB", "glVertexAttrib3dvARB", "glVertexAttrib3fARB", "glVertexAttrib3fvARB",
    "glVertexAttrib3sARB", "glVertexAttrib3svARB", "glVertexAttrib4NbvARB", "glVertexAttrib4NivARB",
    "glVertexAttrib4NsvARB", "glVertexAttrib4NubARB", "glVertexAttrib4NubvARB", "glVertexAttrib4NuivARB",
    "glVertexAttrib4NusvARB", "glVertexAttrib4bvARB", "glVertexAttrib4dARB", "glVertexAttrib4dvARB",
    "glVertexAttrib4fARB", "glVertexAttrib4fvARB", "glVertexAttrib4ivARB", "glVertexAttrib4sARB",
    "glVertexAttrib4svARB", "glVertexAttrib4ubvARB", "glVertexAttrib4uivARB", "glVertexAttrib4usvARB",
    "glVertexAttribPointerARB", "glEnableVertexAttribArrayARB", "glDisableVertexAttribArrayARB",
    "glGetVertexAttribdvARB", "glGetVertexAttribfvARB", "glGetVertexAttribivARB", "glGetVertexAttribPointervARB",
    "glProgramStringARB", "glBindProgramARB", "glDeleteProgramsARB", "glGenProgramsARB", "glProgramEnvParameter4dARB",
    "glProgramEnvParameter4dvARB", "glProgramEnvParameter4fARB", "glProgramEnvParameter4fvARB",
    "glProgramLocalParameter4dARB", "glProgramLocalParameter4dvARB", "glProgramLocalParameter4fARB",
    "glProgramLocalParameter4fvARB", "glGetProgramEnvParameterdvARB", "glGetProgramEnvParameterfvARB",
    "glGetProgramLocalParameterdvARB", "glGetProgramLocalParameterfvARB", "glGetProgramivARB",
    "glGetProgramStringARB", "glIsProgramARB",
};

const char* const ARB_window_pos[] = {
    "glWindowPos2dARB", "glWindowPos2dvARB", "glWindowPos2fARB", "glWindowPos2fvARB", "glWindowPos2iARB",
    "glWindowPos2ivARB", "glWindowPos2sARB", "glWindowPos2svARB", "glWindowPos3dARB", "glWindowPos3dvARB",
    "glWindowPos3fARB", "glWindowPos3fvARB", "glWindowPos3iARB", "glWindowPos3ivARB", "glWindowPos3sARB",
    "glWindowPos3svARB",
};

const char* const EXT_blend_func_separate[] = {
    "glBlendFuncSeparateEXT",
};

const char* const EXT_compiled_vertex_array[] = {
    "glLockArraysEXT", "glUnlockArraysEXT",
};

const char* const EXT_cull_vertex[] = {
    "glCullParameterdvEXT", "glCullParameterfvEXT",
};

const char* const EXT_draw_range_elements[] = {
    "glDrawRangeElementsEXT",
};

const char* const EXT_fog_coord[] = {
    "glFogCoordfEXT", "glFogCoordfvEXT", "glFogCoorddEXT", "glFogCoorddvEXT", "glFogCoordPointerEXT",
};

const char* const EXT_multi_draw_arrays[] = {
    "glMultiDrawArraysEXT", "glMultiDrawElementsEXT",
};

const char* const EXT_point_parameters[] = {
    "glPointParameterfEXT", "glPointParameterfvEXT",
};

// Eight number types, each as values and as a vector, and the array pointer: 8 x 2 + 1 = 17 names,
// repeated without the suffix in version_1_4.
const char* const EXT_secondary_color[] = {
    "glSecondaryColor3bEXT", "glSecondaryColor3bvEXT", "glSecondaryColor3dEXT", "glSecondaryColor3dvEXT",
    "glSecondaryColor3fEXT", "glSecondaryColor3fvEXT", "glSecondaryColor3iEXT", "glSecondaryColor3ivEXT",
    "glSecondaryColor3sEXT", "glSecondaryColor3svEXT", "glSecondaryColor3ubEXT", "glSecondaryColor3ubvEXT",
    "glSecondaryColor3uiEXT", "glSecondaryColor3uivEXT", "glSecondaryColor3usEXT", "glSecondaryColor3usvEXT",
    "glSecondaryColorPointerEXT",
};

const char* const EXT_stencil_two_side[] = {
    "glActiveStencilFaceEXT",
};

// One missing name in a long group like this is enough to make initGLExtensions return 0, yet the
// others are still stored and can be fetched.
const char* const EXT_vertex_shader[] = {
    "glBeginVertexShaderEXT", "glEndVertexShaderEXT", "glBindVertexShaderEXT", "glGenVertexShadersEXT",
    "glDeleteVertexShaderEXT", "glShaderOp1EXT", "glShaderOp2EXT", "glShaderOp3EXT", "glSwizzleEXT", "glWriteMaskEXT",
    "glInsertComponentEXT", "glExtractComponentEXT", "glGenSymbolsEXT", "glSetInvariantEXT", "glSetLocalConstantEXT",
    "glVariantbvEXT", "glVariantsvEXT", "glVariantivEXT", "glVariantfvEXT", "glVariantdvEXT", "glVariantubvEXT",
    "glVariantusvEXT", "glVariantuivEXT", "glVariantPointerEXT", "glEnableVariantClientStateEXT",
    "glDisableVariantClientStateEXT", "glBindLightParameterEXT", "glBindMaterialParameterEXT",
    "glBindTexGenParameterEXT", "glBindTextureUnitParameterEXT", "glBindParameterEXT", "glIsVariantEnabledEXT",
    "glGetVariantBooleanvEXT", "glGetVariantIntegervEXT", "glGetVariantFloatvEXT", "glGetVariantPointervEXT",
    "glGetInvariantBooleanvEXT", "glGetInvariantIntegervEXT", "glGetInvariantFloatvEXT",
    "glGetLocalConstantBooleanvEXT", "glGetLocalConstantIntegervEXT", "glGetLocalConstantFloatvEXT",
};

const char* const EXT_vertex_weighting[] = {
    "glVertexWeightfEXT", "glVertexWeightfvEXT", "glVertexWeightPointerEXT",
};

// NV_element_array has calls of the same three names with another suffix; nothing here treats the
// two as equal, so a caller chooses between them.
const char* const ATI_element_array[] = {
    "glElementPointerATI", "glDrawElementArrayATI", "glDrawRangeElementArrayATI",
};

const char* const ATI_envmap_bumpmap[] = {
    "glTexBumpParameterivATI", "glTexBumpParameterfvATI", "glGetTexBumpParameterivATI", "glGetTexBumpParameterfvATI",
};

const char* const ATI_fragment_shader[] = {
    "glGenFragmentShadersATI", "glBindFragmentShaderATI", "glDeleteFragmentShaderATI", "glBeginFragmentShaderATI",
    "glEndFragmentShaderATI", "glPassTexCoordATI", "glSampleMapATI", "glColorFragmentOp1ATI", "glColorFragmentOp2ATI",
    "glColorFragmentOp3ATI", "glAlphaFragmentOp1ATI", "glAlphaFragmentOp2ATI", "glAlphaFragmentOp3ATI",
    "glSetFragmentShaderConstantATI",
};

const char* const ATI_pn_triangles[] = {
    "glPNTrianglesiATI", "glPNTrianglesfATI",
};

const char* const ATI_vertex_array_object[] = {
    "glNewObjectBufferATI", "glIsObjectBufferATI", "glUpdateObjectBufferATI", "glGetObjectBufferfvATI",
    "glGetObjectBufferivATI", "glFreeObjectBufferATI", "glArrayObjectATI", "glGetArrayObjectfvATI",
    "glGetArrayObjectivATI", "glVariantArrayObjectATI", "glGetVariantArrayObjectfvATI",
    "glGetVariantArrayObjectivATI",
};

const char* const ATI_vertex_streams[] = {
    "glVertexStream2sATI", "glVertexStream2svATI", "glVertexStream2iATI", "glVertexStream2ivATI",
    "glVertexStream2fATI", "glVertexStream2fvATI", "glVertexStream2dATI", "glVertexStream2dvATI",
    "glVertexStream3sATI", "glVertexStream3svATI", "glVertexStream3iATI", "glVertexStream3ivATI",
    "glVertexStream3fATI", "glVertexStream3fvATI", "glVertexStream3dATI", "glVertexStream3dvATI",
    "glVertexStream4sATI", "glVertexStream4svATI", "glVertexStream4iATI", "glVertexStream4ivATI",
    "glVertexStream4fATI", "glVertexStream4fvATI", "glVertexStream4dATI", "glVertexStream4dvATI",
    "glNormalStream3bATI", "glNormalStream3bvATI", "glNormalStream3sATI", "glNormalStream3svATI",
    "glNormalStream3iATI", "glNormalStream3ivATI", "glNormalStream3fATI", "glNormalStream3fvATI",
    "glNormalStream3dATI", "glNormalStream3dvATI", "glClientActiveVertexStreamATI", "glVertexBlendEnviATI",
    "glVertexBlendEnvfATI",
};

const char* const NV_element_array[] = {
    "glElementPointerNV", "glDrawElementArrayNV", "glDrawRangeElementArrayNV", "glMultiDrawElementArrayNV",
    "glMultiDrawRangeElementArrayNV",
};

const char* const NV_fence[] = {
    "glDeleteFencesNV", "glGenFencesNV", "glIsFenceNV", "glTestFenceNV", "glGetFenceivNV", "glFinishFenceNV",
    "glSetFenceNV",
};

// Holds just the named-parameter calls. Binding and loading, such as glBindProgramNV and
// glLoadProgramNV, are listed in NV_vertex_program and are resolved under that extension's flag.
const char* const NV_fragment_program[] = {
    "glProgramNamedParameter4fNV", "glProgramNamedParameter4fvNV", "glProgramNamedParameter4dNV",
    "glProgramNamedParameter4dvNV", "glGetProgramNamedParameterfvNV", "glGetProgramNamedParameterdvNV",
};

const char* const NV_occlusion_query[] = {
    "glGenOcclusionQueriesNV", "glDeleteOcclusionQueriesNV", "glIsOcclusionQueryNV", "glBeginOcclusionQueryNV",
    "glEndOcclusionQueryNV", "glGetOcclusionQueryivNV", "glGetOcclusionQueryuivNV",
};

const char* const NV_point_sprite[] = {
    "glPointParameteriNV", "glPointParameterivNV",
};

const char* const NV_primitive_restart[] = {
    "glPrimitiveRestartNV", "glPrimitiveRestartIndexNV",
};

const char* const NV_register_combiners[] = {
    "glCombinerParameterfvNV", "glCombinerParameterfNV", "glCombinerParameterivNV", "glCombinerParameteriNV",
    "glCombinerInputNV", "glCombinerOutputNV", "glFinalCombinerInputNV", "glGetCombinerInputParameterfvNV",
    "glGetCombinerInputParameterivNV", "glGetCombinerOutputParameterfvNV", "glGetCombinerOutputParameterivNV",
    "glGetFinalCombinerInputParameterfvNV", "glGetFinalCombinerInputParameterivNV",
};

const char* const NV_register_combiners2[] = {
    "glCombinerStageParameterfvNV", "glGetCombinerStageParameterfvNV",
};

// The two memory calls carry the glX prefix: they belong to the window-system side, and they are
// looked up through glXGetProcAddressARB like the rest.
const char* const NV_vertex_array_range[] = {
    "glFlushVertexArrayRangeNV", "glVertexArrayRangeNV", "glXAllocateMemoryNV", "glXFreeMemoryNV",
};

// The glVertexAttrib names end in NV, so they do not stand in for the ARB_vertex_program ones,
// although many differ in nothing but the suffix.
const char* const NV_vertex_program[] = {
    "glAreProgramsResidentNV", "glBindProgramNV", "glDeleteProgramsNV", "glExecuteProgramNV", "glGenProgramsNV",
    "glGetProgramParameterdvNV", "glGetProgramParameterfvNV", "glGetProgramivNV", "glGetProgramStringNV",
    "glGetTrackMatrixivNV", "glGetVertexAttribdvNV", "glGetVertexAttribfvNV", "glGetVertexAttribivNV",
    "glGetVertexAttribPointervNV", "glIsProgramNV", "glLoadProgramNV", "glProgramParameter4dNV",
    "glProgramParameter4dvNV", "glProgramParameter4fNV", "glProgramParameter4fvNV", "glProgramParameters4dvNV",
    "glProgramParameters4fvNV", "glRequestResidentProgramsNV", "glTrackMatrixNV", "glVertexAttribPointerNV",
    "glVertexAttrib1dNV", "glVertexAttrib1dvNV", "glVertexAttrib1fNV", "glVertexAttrib1fvNV", "glVertexAttrib1sNV",
    "glVertexAttrib1svNV", "glVertexAttrib2dNV", "glVertexAttrib2dvNV", "glVertexAttrib2fNV", "glVertexAttrib2fvNV",
    "glVertexAttrib2sNV", "glVertexAttrib2svNV", "glVertexAttrib3dNV", "glVertexAttrib3dvNV", "glVertexAttrib3fNV",
    "glVertexAttrib3fvNV", "glVertexAttrib3sNV", "glVertexAttrib3svNV", "glVertexAttrib4dNV", "glVertexAttrib4dvNV",
    "glVertexAttrib4fNV", "glVertexAttrib4fvNV", "glVertexAttrib4sNV", "glVertexAttrib4svNV", "glVertexAttrib4ubNV",
    "glVertexAttrib4ubvNV", "glVertexAttribs1dvNV", "glVertexAttribs1fvNV", "glVertexAttribs1svNV",
    "glVertexAttribs2dvNV", "glVertexAttribs2fvNV", "glVertexAttribs2svNV", "glVertexAttribs3dvNV",
    "glVertexAttribs3fvNV", "glVertexAttribs3svNV", "glVertexAttribs4dvNV", "glVertexAttribs4fvNV",
    "glVertexAttribs4svNV", "glVertexAttribs4ubvNV",
};

// Version groups are chosen by the flags from parseGLVersion, not by an extension string. The
// three 3D texture calls appear in no extension group, so this is their only slot.
const char* const version_1_2[] = {
    "glDrawRangeElements", "glTexImage3D", "glTexSubImage3D", "glCopyTexSubImage3D",
};

// Made up of the names of ARB_multitexture, ARB_multisample, ARB_texture_compression and
// ARB_transpose_matrix with the suffix taken off. On a 1.3 context that also lists those
// extensions, both spellings are looked up.
const char* const version_1_3[] = {
    "glActiveTexture", "glSampleCoverage", "glCompressedTexImage3D", "glCompressedTexImage2D",
    "glCompressedTexImage1D", "glCompressedTexSubImage3D", "glCompressedTexSubImage2D", "glCompressedTexSubImage1D",
    "glGetCompressedTexImage", "glClientActiveTexture", "glMultiTexCoord1d", "glMultiTexCoord1dv",
    "glMultiTexCoord1f", "glMultiTexCoord1fv", "glMultiTexCoord1i", "glMultiTexCoord1iv", "glMultiTexCoord1s",
    "glMultiTexCoord1sv", "glMultiTexCoord2d", "glMultiTexCoord2dv", "glMultiTexCoord2f", "glMultiTexCoord2fv",
    "glMultiTexCoord2i", "glMultiTexCoord2iv", "glMultiTexCoord2s", "glMultiTexCoord2sv", "glMultiTexCoord3d",
    "glMultiTexCoord3dv", "glMultiTexCoord3f", "glMultiTexCoord3fv", "glMultiTexCoord3i", "glMultiTexCoord3iv",
    "glMultiTexCoord3s", "glMultiTexCoord3sv", "glMultiTexCoord4d", "glMultiTexCoord4dv", "glMultiTexCoord4f",
    "glMultiTexCoord4fv", "glMultiTexCoord4i", "glMultiTexCoord4iv", "glMultiTexCoord4s", "glMultiTexCoord4sv",
    "glLoadTransposeMatrixf", "glLoadTransposeMatrixd", "glMultTransposeMatrixf", "glMultTransposeMatrixd",
};

const char* const version_1_4[] = {
    "glBlendFuncSeparate", "glMultiDrawArrays", "glMultiDrawElements", "glPointParameterf", "glPointParameterfv",
    "glFogCoordf", "glFogCoordfv", "glFogCoordd", "glFogCoorddv", "glFogCoordPointer", "glSecondaryColor3b",
    "glSecondaryColor3bv", "glSecondaryColor3d", "glSecondaryColor3dv", "glSecondaryColor3f", "glSecondaryColor3fv",
    "glSecondaryColor3i", "glSecondaryColor3iv", "glSecondaryColor3s", "glSecondaryColor3sv", "glSecondaryColor3ub",
    "glSecondaryColor3ubv", "glSecondaryColor3ui", "glSecondaryColor3uiv", "glSecondaryColor3us",
    "glSecondaryColor3usv", "glSecondaryColorPointer", "glWindowPos2d", "glWindowPos2dv", "glWindowPos2f",
    "glWindowPos2fv", "glWindowPos2i", "glWindowPos2iv", "glWindowPos2s", "glWindowPos2sv", "glWindowPos3d",
    "glWindowPos3dv", "glWindowPos3f", "glWindowPos3fv", "glWindowPos3i", "glWindowPos3iv", "glWindowPos3s",
    "glWindowPos3sv", "glBlendColor", "glBlendEquation",
};

// The order of these rows fixes the slots: each group begins where the one before it ends. A new
// array has effect only with a row here, and its extension must also be in kGLNames. Extensions
// without a row, such as GL_ARB_shadow, just get a flag.
constexpr EntryGroup kExtensionGroups[] = {
    {"GL_ARB_fragment_program", ARB_fragment_program, std::size(ARB_fragment_program)},
    {"GL_ARB_imaging", ARB_imaging, std::size(ARB_imaging)},
    {"GL_ARB_matrix_palette", ARB_matrix_palette, std::size(ARB_matrix_palette)},
    {"GL_ARB_multisample", ARB_multisample, std::size(ARB_multisample)},
    {"GL_ARB_multitexture", ARB_multitexture, std::size(ARB_multitexture)},
    {"GL_ARB_point_parameters", ARB_point_parameters, std::size(ARB_point_parameters)},
    {"GL_ARB_texture_compression", ARB_texture_compression, std::size(ARB_texture_compression)},
    {"GL_ARB_transpose_matrix", ARB_transpose_matrix, std::size(ARB_transpose_matrix)},
    {"GL_ARB_vertex_blend", ARB_vertex_blend, std::size(ARB_vertex_blend)},
    {"GL_ARB_vertex_program", ARB_vertex_program, std::size(ARB_vertex_program)},
    {"GL_ARB_window_pos", ARB_window_pos, std::size(ARB_window_pos)},
    {"GL_EXT_blend_func_separate", EXT_blend_func_separate, std::size(EXT_blend_func_separate)},
    {"GL_EXT_compiled_vertex_array", EXT_compiled_vertex_array, std::size(EXT_compiled_vertex_array)},
    {"GL_EXT_cull_vertex", EXT_cull_vertex, std::size(EXT_cull_vertex)},
    {"GL_EXT_draw_range_elements", EXT_draw_range_elements, std::size(EXT_draw_range_elements)},
    {"GL_EXT_fog_coord", EXT_fog_coord, std::size(EXT_fog_coord)},
    {"GL_EXT_multi_draw_arrays", EXT_multi_draw_arrays, std::size(EXT_multi_draw_arrays)},
    {"GL_EXT_point_parameters", EXT_point_parameters, std::size(EXT_point_parameters)},
    {"GL_EXT_secondary_color", EXT_secondary_color, std::size(EXT_secondary_color)},
    {"GL_EXT_stencil_two_side", EXT_stencil_two_side, std::size(EXT_stencil_two_side)},
    {"GL_EXT_vertex_shader", EXT_vertex_shader, std::size(EXT_vertex_shader)},
    {"GL_EXT_vertex_weighting", EXT_vertex_weighting, std::size(EXT_vertex_weighting)},
    {"GL_ATI_element_array", ATI_element_array, std::size(ATI_element_array)},
    {"GL_ATI_envmap_bumpmap", ATI_envmap_bumpmap, std::size(ATI_envmap_bumpmap)},
    {"GL_ATI_fragment_shader", ATI_fragment_shader, std::size(ATI_fragment_shader)},
    {"GL_ATI_pn_triangles", ATI_pn_triangles, std::size(ATI_pn_triangles)},
    {"GL_ATI_vertex_array_object", ATI_vertex_array_object, std::size(ATI_vertex_array_object)},
    {"GL_ATI_vertex_streams", ATI_vertex_streams, std::size(ATI_vertex_streams)},
    {"GL_NV_element_array", NV_element_array, std::size(NV_element_array)},
    {"GL_NV_fence", NV_fence, std::size(NV_fence)},
    {"GL_NV_fragment_program", NV_fragment_program, std::size(NV_fragment_program)},
    {"GL_NV_occlusion_query", NV_occlusion_query, std::size(NV_occlusion_query)},
    {"GL_NV_point_sprite", NV_point_sprite, std::size(NV_point_sprite)},
    {"GL_NV_primitive_restart", NV_primitive_restart, std::size(NV_primitive_restart)},
    {"GL_NV_register_combiners", NV_register_combiners, std::size(NV_register_combiners)},
    {"GL_NV_register_combiners2", NV_register_combiners2, std::size(NV_register_combiners2)},
    {"GL_NV_vertex_array_range", NV_vertex_array_range, std::size(NV_vertex_array_range)},
    {"GL_NV_vertex_program", NV_vertex_program, std::size(NV_vertex_program)},
};

// Matched with versionFlags in initGLExtensions by position, so the rows must stay in the order
// 1.2, 1.3, 1.4. Their slots follow the last extension group.
constexpr EntryGroup kVersionGroups[] = {
    {"1.2", version_1_2, std::size(version_1_2)},
    {"1.3", version_1_3, std::size(version_1_3)},
    {"1.4", version_1_4, std::size(version_1_4)},
};

// Added up at compile time, so entryPoints grows by itself when a name or a group is added.
constexpr std::size_t kEntryPointCount = [] {
    std::size_t n = 0;
    for (const EntryGroup& g : kExtensionGroups)
        n += g.count;
    for (const EntryGroup& g : kVersionGroups)
        n += g.count;
    return n;
}();

// One slot per entry-point name, extension groups first, then the versions.
GLExtensionProc entryPoints[kEntryPointCount];

// Plain search through the table; the place found is also the index of the flag in
// GLExtensionRecord::gl. "GL_ARB_texture_cube_map" gives 11, a name that is not listed gives -1.
// The name must not be null, as strcmp reads it.
int glIndex(const char* name)
{
    for (int i = 0; i < kGLExtensionCount; ++i)
        if (std::strcmp(kGLNames[i], name) == 0)
            return i;
    return -1;
}

// The same search over the WGL names, for the index into wgl: "WGL_EXT_swap_control" gives 6.
int wglIndex(const char* name)
{
    for (int i = 0; i < kWGLExtensionCount; ++i)
        if (std::strcmp(kWGLNames[i], name) == 0)
            return i;
    return -1;
}

// Resolves a group's names into entryPoints from slot first; false if one is missing.
bool resolveGroup(const EntryGroup& group, std::size_t first)
{
    bool complete = true;
    for (std::size_t i = 0; i < group.count; ++i) {
        // The address goes into the slot even when null, which is what marks it as unresolved. A
        // non-null address does not prove that the context supports the function, so
        // initGLExtensions tests the flag before calling this.
        entryPoints[first + i] = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(group.names[i]));
        // Goes on after a missing name, so the functions that do exist can still be fetched.
        if (!entryPoints[first + i])
            complete = false;
    }
    return complete;
}

} // namespace

// Tries the GL table and then the WGL one; the prefixes differ, so no name is in both. A name in
// neither table counts as absent, even if the driver offers it.
bool GLExtensionRecord::has(const char* name) const
{
    int i = glIndex(name);
    if (i >= 0)
        return gl[i] != 0;
    i = wglIndex(name);
    return i >= 0 && wgl[i] != 0;
}

// Stores present as given, and has treats any value but 0 as present. A name in neither table
// changes nothing and returns false. This alters the flag alone: no entry point is resolved or
// cleared.
bool GLExtensionRecord::set(const char* name, int present)
{
    if (int i = glIndex(name); i >= 0) {
        gl[i] = present;
        return true;
    }
    if (int i = wglIndex(name); i >= 0) {
        wgl[i] = present;
        return true;
    }
    return false;
}

// Looks for name as a whole word in a list separated by spaces. A plain substring search would be
// wrong: in "GL_NV_register_combiners2 GL_NV_fence" the name "GL_NV_register_combiners" is found
// at 0, but the character at 24 is '2' and not a space, so the match is refused and the result is
// false.
bool extensionListed(const char* extensions, const char* name)
{
    // An empty name could match without naming anything, and one with a space could match two
    // neighbouring entries. A null list, which glGetString returns on failure, means that nothing
    // is listed.
    if (!extensions || !name || !*name || std::strchr(name, ' '))
        return false;
    std::string_view list(extensions), word(name);
    for (std::size_t at = list.find(word); at != std::string_view::npos; at = list.find(word, at + 1)) {
        bool starts = at == 0 || list[at - 1] == ' ';
        std::size_t end = at + word.size();
        bool ends = end == list.size() || list[end] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

// Turns the version text into three flags that build on each other: "1.3.1" gives 1, 1, 0, and
// "4.6" is treated as 1.4 and gives 1, 1, 1. Text after the minor number is ignored.
void parseGLVersion(const char* version, int& version12, int& version13, int& version14)
{
    // Cleared before the first return, so a null or unreadable version leaves all three at 0.
    version12 = version13 = version14 = 0;
    int major = 0, minor = 0;
    // Both numbers must be read. Text that does not begin with a number, as in "OpenGL ES 2.0",
    // gives no match and leaves the flags at 0.
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2)
        return;
    // Later major versions include everything of 1.x.
    if (major > 1)
        minor = 4;
    else if (major < 1)
        return;
    version12 = minor >= 2;
    version13 = minor >= 3;
    version14 = minor >= 4;
}

// Returns 1 when each function of the groups present was found, and 0 when at least one is
// missing; the record and the addresses found are stored in both cases. It can be run again, for
// instance with another context, and then replaces the earlier results.
int initGLExtensions()
{
    GLExtensionRecord record;
    // Addresses from an earlier run would otherwise survive in the slots of groups that are now
    // absent.
    std::fill(std::begin(entryPoints), std::end(entryPoints), nullptr);

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version) {
        parseGLVersion(version, record.version12, record.version13, record.version14);
        // In a core profile glGetString returns null for GL_EXTENSIONS, and extensionListed then
        // reports each name as absent. The WGL flags are not touched here.
        for (int i = 0; i < kGLExtensionCount; ++i)
            record.gl[i] = extensionListed(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), kGLNames[i]);
    }

    bool complete = true;
    std::size_t slot = 0;
    for (const EntryGroup& group : kExtensionGroups) {
        if (record.has(group.extension) && !resolveGroup(group, slot))
            complete = false;
        // Advances for absent groups too: ARB_imaging starts at slot 19 whether or not the 19
        // names before it were resolved. Otherwise glExtensionEntryPoint would pair names with the
        // wrong addresses.
        slot += group.count;
    }
    // In the order of kVersionGroups, since v indexes both.
    const int versionFlags[] = {record.version12, record.version13, record.version14};
    for (int v = 0; v < 3; ++v) {
        if (versionFlags[v] && !resolveGroup(kVersionGroups[v], slot))
            complete = false;
        slot += kVersionGroups[v].count;
    }

    // Stored even when incomplete: has may answer true for an extension some of whose functions
    // are null, so check the address before calling it.
    glExtensions = record;
    return complete ? 1 : 0;
}

// Repeats the walk of initGLExtensions to find the slot that belongs to a name. The result is null
// for an unknown name, for a group that was absent and for a function that was not found. A caller
// has to cast the address to the function's real type. Each call searches the tables by string
// comparison, so keep the result rather than asking every time.
GLExtensionProc glExtensionEntryPoint(const char* name)
{
    // A name may sit in an extension group and in a version group: any slot
    // that resolved answers.
    std::size_t slot = 0;
    // Each pass holds a pointer to a table's first row. Extension groups must come first, as they
    // did when the slots were filled.
    for (const EntryGroup* groups : {std::begin(kExtensionGroups), std::begin(kVersionGroups)}) {
        std::size_t count = groups == kExtensionGroups ? std::size(kExtensionGroups) : std::size(kVersionGroups);
        for (std::size_t g = 0; g < count; ++g) {
            // A null slot is passed over instead of ending the search: without GL_ARB_imaging,
            // glBlendColor skips its empty slot there and can still be found under version 1.4.
            for (std::size_t i = 0; i < groups[g].count; ++i)
                if (entryPoints[slot + i] && std::strcmp(groups[g].names[i], name) == 0)
                    return entryPoints[slot + i];
            slot += groups[g].count;
        }
    }
    return nullptr;
}

// Out of range gives null, so a caller can list the names by counting up from 0 until null comes
// back. The index is the one gl uses, and the text is a constant that must not be freed.
const char* glExtensionName(int index)
{
    return index >= 0 && index < kGLExtensionCount ? kGLNames[index] : nullptr;
}

// Works like glExtensionName, over the WGL names and the index of wgl.
const char* wglExtensionName(int index)
{
    return index >= 0 && index < kWGLExtensionCount ? kWGLNames[index] : nullptr;
}
